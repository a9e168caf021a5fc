/*
 * Exercises ask_dialog, which has a dialog opened on the shell's main thread and gives the caller
 * its answer. A RecordingShell stands in for the desktop, loaded beforehand with an answer or told
 * to refuse work. A refused main thread and a call-back destroyed uncalled both come back as
 * nullopt, so the waiting caller is released in those cases too.
 */
#include "shell/dialog_wait.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "shell/recording_shell.hpp"

namespace velocarta::shell {
namespace {

DialogAnswer ask_folder(RecordingShell& shell) {
    return ask_dialog(
        shell, [](Shell& s, DialogCallback answer) { s.show_folder_dialog(std::move(answer)); });
}

TEST(DialogWaitTest, TheAnswerComesBackFromTheMainThread) {
    RecordingShell shell;
    shell.queue_dialog_answer(std::vector<ChosenEntry>{std::filesystem::path("/tmp/x"),
                                                       std::unexpected("URL is not a valid path")});
    const DialogAnswer answer = ask_folder(shell);
    ASSERT_TRUE(answer.has_value());
    ASSERT_EQ(answer->size(), 2U);
    EXPECT_EQ(answer->at(0).value(), "/tmp/x");
    // An unusable entry keeps its place as an error and does not spoil the entry beside it.
    EXPECT_EQ(answer->at(1).error(), "URL is not a valid path");
    EXPECT_EQ(shell.dialogs().size(), 1U);
}

TEST(DialogWaitTest, AMainThreadThatTakesNoMoreWorkAnswersCancelled) {
    RecordingShell shell;
    shell.queue_dialog_answer(std::vector<ChosenEntry>{std::filesystem::path("/tmp/x")});
    shell.refuse_main_thread();
    EXPECT_EQ(ask_folder(shell), std::nullopt);
    EXPECT_TRUE(shell.dialogs().empty());
}

TEST(DialogWaitTest, ACallBackDroppedUnansweredAnswersCancelled) {
    RecordingShell shell;
    std::atomic<bool> shown = false;
    const DialogAnswer answer = ask_dialog(shell, [&](Shell&, DialogCallback answer) {
        shown = true;
        DialogCallback dropped = std::move(answer);  // a shell closing with the dialog open
    });
    // Proves that the nullopt came from the dropped call-back and not from a refused main thread.
    EXPECT_TRUE(shown);
    EXPECT_EQ(answer, std::nullopt);
}

TEST(DialogWaitTest, CallBacksRunOnTheShellsMainThreadInOrder) {
    RecordingShell shell;
    std::vector<int> order;
    std::atomic<bool> on_main = true;
    std::promise<void> done;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(shell.run_on_main([&, i] {
            on_main = on_main && shell.on_main_thread();
            order.push_back(i);
            // Fulfilled after the last push, so order is complete and can be read without a lock
            // once the wait returns.
            if (i == 4) done.set_value();
        }));
    }
    ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(on_main);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace velocarta::shell
