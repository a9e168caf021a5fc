#pragma once
// A long hold of the session mutex, and the readers that must not wait behind it. An export core
// holds the mutex for as long as its file takes to write (seconds; minutes for a long document at
// 300 dpi) and changes nothing in the sessions meanwhile. A reader that has to answer at once (a
// page loaded anew after its process died asks what it showed) reads the sessions beside such a
// hold: the hold lends them for as long as it lasts and ends only once its readers are done.
// Every other hold is short (a page step, a review command): the reader waits for it as an
// interactive request does, and background loops yield to it meanwhile.
//
// Lock order: the session mutex, then the lending lock, then the PDFium lock. A reader holds
// the lending lock only without the session mutex, and takes nothing under it but the PDFium
// lock, which every engine call takes by itself.
#include <functional>

#include "state/session.hpp"
#include "state/state.hpp"

namespace velocarta::state {

// Lends the sessions to readers from its start until it goes; made while `sezione` holds the
// session mutex, and gone before it lets go.
class TenutaLunga {
  public:
    TenutaLunga(AppState& stato, ForegroundRequest& sezione);
    ~TenutaLunga();
    TenutaLunga(const TenutaLunga&) = delete;
    TenutaLunga& operator=(const TenutaLunga&) = delete;

  private:
    AppState& stato_;
};

// Runs `lettura` once on the sessions, under the session mutex or beside a long hold of it,
// whichever comes first. `lettura` reads only (engine calls included) and takes no lock of the
// sessions or of the batch.
void read_sessions_without_waiting(AppState& stato,
                                   const std::function<void(const SessionData&)>& lettura);

}  // namespace velocarta::state
