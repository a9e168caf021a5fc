#pragma once
// The command trace: with VELOCARTA_TRACCIA_COMANDI in the environment (any value, also empty)
// a few commands write timestamped lines to standard error, and a heartbeat shows every
// 200 ms whether the main thread answers. The switch is read on every call.
//
// A line: "[traccia] <seconds>.<microseconds, 6 digits> <message> thread=ThreadId(<n>)/<name>".
// The message may carry text from the page, so control characters and backslashes in it are
// escaped: a line of the trace is always one line written by us.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/command.hpp"
#include "runtime/request.hpp"

namespace velocarta::runtime {

inline constexpr std::string_view TRACE_SWITCH = "VELOCARTA_TRACCIA_COMANDI";
inline constexpr std::string_view HEARTBEAT_MESSAGE = "battito del thread della UI";
inline constexpr std::chrono::milliseconds HEARTBEAT_INTERVAL{200};

bool trace_enabled();

// Names the calling thread for the trace (and for the system's thread tools, which keep the
// first 15 bytes).
void set_thread_name(std::string name);

// This thread's number, unique within the process, drawn at its first trace.
std::uint64_t thread_number();
// Its own name; else "main" for the process's main thread; else "senza-nome".
std::string thread_name();

// One whole line, line feed included. A time before 1970 shows as 0.000000.
std::string trace_line(std::chrono::system_clock::time_point when, std::string_view message,
                       std::uint64_t thread, std::string_view name);

// Writes the line for this thread and now, when the switch is on, with one write.
void trace_command(std::string_view message);

void trace_heartbeat();

// The heartbeat thread's body: every 200 ms asks the main thread to write a heartbeat, without
// waiting for it; ends when the main thread no longer takes work.
void trace_heartbeat_loop(AppHandle app);

// The command `traccia_evento` {nome}: writes "[js] <nome>" and answers null.
CommandDefinition traccia_evento_command();

}  // namespace velocarta::runtime
