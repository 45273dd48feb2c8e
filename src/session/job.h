#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "core/clock.h"
#include "core/translatable.h"
#include "link/link.h"
#include "link/port_provider.h"
#include "registers/register_access.h"

namespace vantor::session {

// What an operation sees while it runs as a job on the bench's worker thread: the link and the
// register access, which it may use freely, and the window, which it may only be told about.
// Everything told about the window reaches it on the window's thread, in the order told.
class Job {
  public:
    virtual ~Job() = default;

    virtual link::Link& link() = 0;
    virtual registers::RegisterAccess& registers() = 0;
    virtual Clock& clock() = 0;
    // The port in use, the catalogue of ports, and putting another port in use (the one
    // before is closed and dropped; nullptr leaves none).
    virtual link::SerialPort* port() = 0;
    virtual link::PortProvider& ports() = 0;
    virtual void usePort(std::unique_ptr<link::SerialPort> port) = 0;

    // The status text (each replaces the last; the window translates it as it shows it), the
    // shared progress bar, message boxes and beeps.
    virtual void showStatus(const TranslatableText& text) = 0;
    // The status text as this job last left it (or, as shown, when the job started).
    virtual TranslatableText status() const = 0;
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgress(int value) = 0;
    virtual void message(const QString& text) = 0;
    virtual void beep(int hz, int ms) = 0;
    // Any other change of the window, run on its thread after what was told before.
    virtual void onWindow(std::function<void()> change) = 0;

    // The engineer asked to stop: the job ends at its next safe point.
    virtual bool cancelRequested() const = 0;
    // For a job that waits on something other than the clock (an answer from the window):
    // `stopped` runs once a stop is asked for while this job runs, on the thread that asks, or
    // at once when one was asked for already. An empty function takes it back; the job's end
    // does too.
    virtual void onStop(std::function<void()> stopped) = 0;

    // A deliberate wait on the clock; it ends early when cancelling is allowed and asked for,
    // which the caller must then check.
    void wait(int ms, bool cancellable = false);
};

}  // namespace vantor::session
