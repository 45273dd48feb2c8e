/*
 * Checks that a WorkerThread runs posted work in order on another thread, that runAndWait and
 * finish come after what was already posted, and that an answer posted to a receiver that is
 * destroyed before the event loop runs is dropped.
 */
#include "worker/worker_thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <mutex>
#include <vector>

namespace vantor::worker {
namespace {

// Built once and shared by both tests; argc and argv are static because QCoreApplication keeps
// referring to them for its whole life.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "worker_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

TEST(WorkerThreadTest, RunsWhatWasPostedInOrderOffTheCallersThreadThenTheLastPiece) {
    application();
    std::mutex mutex;
    std::vector<int> ran;
    bool offCaller = true;
    const QThread* caller = QThread::currentThread();
    {
        WorkerThread thread(QStringLiteral("test"));
        for (int i = 0; i < 50; ++i)
            thread.post([&, i] {
                std::lock_guard lock(mutex);
                offCaller = offCaller && QThread::currentThread() != caller;
                ran.push_back(i);
            });
        thread.runAndWait([&] {
            std::lock_guard lock(mutex);
            ran.push_back(50);
        });
        thread.finish([&] { ran.push_back(51); });
        thread.post([&] { ran.push_back(-1); });  // after finish: never runs
    }
    // 50 posted pieces, then 50 from runAndWait and 51 from finish, so 52 entries numbered 0 to 51
    // and no -1.
    ASSERT_EQ(ran.size(), 52u);
    for (int i = 0; i < 52; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(offCaller);
}

TEST(WorkerThreadTest, AnAnswerToAReceiverThatIsGoneIsDropped) {
    application();
    int answered = 0;
    auto kept = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();
    WorkerThread::postTo(kept.get(), [&] { ++answered; });
    WorkerThread::postTo(gone.get(), [&] { answered += 10; });
    // The receiver is destroyed before processEvents delivers anything, so only the kept answer
    // runs: 1, not 11.
    gone.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(answered, 1);
}

}  // namespace
}  // namespace vantor::worker
