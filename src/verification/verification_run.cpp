/*
 * Runs one verification on a bench-session job, away from the window's thread: an optional power
 * cycle, then each test point in order. For each point it asks the window for the input through
 * observer.ask and blocks on a PendingAnswer until the answer or a stop. It then waits for a
 * settled current, works out the error, the uncertainty budget and the decision, and posts the
 * point back through job.onWindow. Every early end goes through stop or fail, which return the
 * points gathered so far. A completed run adds the test uncertainty ratio and a status line with
 * its verdict.
 */
#include "verification/verification_run.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>

#include "i18n/translated.h"
#include "link/debugger_commands.h"
#include "session/board_steps.h"
#include "verification/verification_texts.h"
namespace vantor::verification {
namespace {

using session::Job;

// The answer given on the window's thread, or nothing for a stop, whichever comes first; the
// worker awaits it as a future. A person answers: the wait is real time.
class PendingAnswer {
  public:
    // The first call to give wins, whether it carries an answer or a stop; later calls are
    // ignored, so the promise is never set twice.
    void give(std::optional<InputAnswer> answer) {
        if (!given_.test_and_set()) promise_.set_value(std::move(answer));
    }
    std::future<std::optional<InputAnswer>> future() { return promise_.get_future(); }

  private:
    std::atomic_flag given_;
    std::promise<std::optional<InputAnswer>> promise_;
};

const char* const kRestarted =
    QT_TRANSLATE_NOOP("Verification", "校验前板卡已重新上电，以正常运行状态（保存的参数）测量。");

TranslatableText stoppedText(RunKind kind) {
    return runText(QT_TRANSLATE_NOOP("Verification", "%1已停止，没有写入板卡。"),
                   {runNameText(kind)});
}

// T / U at the largest U of the settled points, when every component but the scatter is known.
std::optional<double> testUncertaintyRatioOf(const std::vector<PointResult>& points,
                                             double toleranceMa) {
    // Points without a budget (those that never settled) are skipped, so 5 points with one
    // unsettled give four U values. Any budget missing its reference or meter component leaves the
    // whole run without a ratio.
    std::vector<double> expanded;
    for (const PointResult& p : points) {
        if (!p.budget) continue;
        if (!p.budget->referenceMa || !p.budget->meterMa) return std::nullopt;
        expanded.push_back(p.budget->expandedMa);
    }
    return uncertainty::testUncertaintyRatio(toleranceMa, expanded);
}

}  // namespace

RunResult runVerification(Job& job, const RunPlan& plan, const RunObserver& observer) {
    RunResult result;
    result.kind = plan.kind;
    result.startedUtc = QDateTime::currentDateTimeUtc();
    result.tolerancePercent = plan.tolerancePercent;
    result.rule = plan.rule;
    // Turns the tolerance percentage into mA of kSpanMa, the span the decisions compare against.
    const double toleranceMa = plan.tolerancePercent / 100.0 * kSpanMa;
    const TranslatableText name = runNameText(plan.kind);
    const int count = static_cast<int>(plan.points.size());
    // Progress counts finished points, from 0 to count.
    job.setProgressMaximum(count);
    job.setProgress(0);

    // Records how the run ended and resets progress. It returns a copy of the result as it stands,
    // with the points measured so far.
    const auto stop = [&](RunEnd end, const TranslatableText& text) {
        result.end = end;
        result.message = i18n::translated(text);
        job.setProgress(0);
        return result;
    };
    // A failure: the status text and a message box.
    const auto fail = [&](const TranslatableText& text) {
        job.showStatus(text);
        job.message(i18n::translated(text));
        return stop(RunEnd::Failed, text);
    };

    if (plan.restartBoard) {
        // If the debugger does not answer the power-off command, the run fails before any point is
        // asked.
        const link::Reply restarted =
            job.link().send(link::kPowerOffCommand, link::kPowerOffTimeoutMs);
        if (!restarted.ok())
            return fail(runText(
                QT_TRANSLATE_NOOP("Verification",
                                  "调试器没有应答重新上电命令，%1没有开始。请检查调试器的连接。"),
                {name}));
        job.wait(session::kSettleAfterPowerOffMs);
        job.showStatus(runText(kRestarted));
    }

    for (int i = 0; i < count; ++i) {
        const TestPoint& point = plan.points[static_cast<std::size_t>(i)];
        const InputRequest request{plan.kind, plan.product, i, count, point};
        job.showStatus(runText(QT_TRANSLATE_NOOP("Verification", "%1。"),
                               {i18n::literal(requestText(request))}));
        // A fresh promise for each point. The stop handler and the window callback both hold it,
        // so it lives until the later of the two lets go; the future is taken before either can
        // give.
        auto pending = std::make_shared<PendingAnswer>();
        std::future<std::optional<InputAnswer>> answered = pending->future();
        // Registered before the question goes out, so a stop during the question releases the wait
        // below.
        job.onStop([pending] { pending->give(std::nullopt); });
        job.onWindow([ask = observer.ask, request, pending] {
            ask(request, [pending](const InputAnswer& a) { pending->give(a); });
        });
        // Blocks the worker until the engineer answers or the job is stopped.
        const std::optional<InputAnswer> answer = answered.get();
        // Unregistered so that a stop later in this point does not reach a promise already given.
        job.onStop({});
        // A stop, shown by no answer, also withdraws the open question on the window. An answer
        // that declines to apply ends the same way, as Stopped.
        if (!answer || !answer->apply) {
            if (!answer && observer.withdraw) job.onWindow(observer.withdraw);
            job.showStatus(stoppedText(plan.kind));
            return stop(RunEnd::Stopped, stoppedText(plan.kind));
        }

        PointResult r;
        r.percentOfRange = point.percentOfRange;
        r.input = point.input;
        r.ohms = point.ohms;
        // The value actually applied, when the answer carries one, otherwise the planned input;
        // expectedCurrentMa works from it.
        r.applied = answer->reading.value_or(point.input);
        r.expectedMa = expectedCurrentMa(plan.range, r.applied).value_or(0);
        job.showStatus(runText(
            QT_TRANSLATE_NOOP("Verification", "%1 第%2/%3点：等待电流稳定…"),
            {name, literalText(std::to_string(i + 1)), literalText(std::to_string(count))}));
        // Each reading during the wait is posted to the window, which shows it as the live
        // measured value.
        const Measurement m = measureSettled(job, plan.settle, [&job, &observer](double ma) {
            if (observer.reading) job.onWindow([f = observer.reading, ma] { f(ma); });
        });
        if (m.outcome == Measured::Stopped) {
            job.showStatus(stoppedText(plan.kind));
            return stop(RunEnd::Stopped, stoppedText(plan.kind));
        }
        if (m.outcome == Measured::NoAmmeter)
            return fail(
                runText(QT_TRANSLATE_NOOP("Verification",
                                          "调试器的电流表没有应答，%1停止。请检查调试器的连接。"),
                        {name}));
        // An unsettled point fails with its last reading and a reason. It gets no error, budget or
        // decision, so testUncertaintyRatioOf skips it.
        if (m.outcome == Measured::Unsettled) {
            r.pass = false;
            r.lastReadingMa = m.ma;
            r.reason =
                Texts::tr("电流%1秒内没有稳定在%2 mA以内")
                    .arg(numberText(plan.settle.limitMs / 1000.0), numberText(plan.settle.bandMa));
        } else {
            const PointError e = pointError(r.expectedMa, m.ma, plan.tolerancePercent);
            r.measuredMa = m.ma;
            r.errorMa = e.ma;
            r.errorPercentSpan = e.percentSpan;
            r.budget = pointBudgetOf(plan, r.applied, m);
            // The decision follows the plan's rule, the point's error in mA, the tolerance in mA
            // and the point's expanded U.
            r.decision = uncertainty::decide(plan.rule, e.ma, toleranceMa, r.budget->expandedMa);
            r.pass = r.decision == uncertainty::Decision::Pass;
        }
        result.points.push_back(r);
        if (observer.pointDone) job.onWindow([f = observer.pointDone, r] { f(r); });
        job.setProgress(i + 1);
    }
    result.testUncertaintyRatio = testUncertaintyRatioOf(result.points, toleranceMa);
    // A run whose points passed but for some within the guard band neither passes nor fails.
    const bool conditional =
        std::any_of(result.points.begin(), result.points.end(),
                    [](const PointResult& p) {
                        return p.decision == uncertainty::Decision::Conditional;
                    }) &&
        std::none_of(result.points.begin(), result.points.end(), [](const PointResult& p) {
            return p.decision == uncertainty::Decision::Fail;
        });
    const TranslatableText verdict =
        result.pass() ? runText(QT_TRANSLATE_NOOP("Verification", "合格"))
        : conditional ? runText(QT_TRANSLATE_NOOP("Verification", "待定"))
                      : runText(QT_TRANSLATE_NOOP("Verification", "不合格"));
    if (plan.restartBoard)
        job.showStatus(runText(QT_TRANSLATE_NOOP("Verification", "%1完成：%2。%3"),
                               {name, verdict, runText(kRestarted)}));
    else
        job.showStatus(runText(QT_TRANSLATE_NOOP("Verification", "%1完成：%2。"), {name, verdict}));
    job.setProgress(0);
    return result;
}

}  // namespace vantor::verification
