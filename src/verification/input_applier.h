#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "core/prompter.h"
#include "core/translatable.h"
#include "verification/plan.h"
#include "verification/results.h"

// Applying a test point's input: the operator dials it on the reference (a dialog), the demo
// bench sets its simulated board, a script answers as it was told.
namespace vantor::verification {

struct InputRequest {
    RunKind kind = RunKind::AsFound;
    Product product = Product::Pressure;
    int index = 0;  // from 0
    int count = 0;
    TestPoint point;
};

struct InputAnswer {
    bool apply = true;              // false: stop the run
    std::optional<double> reading;  // what the reference shows, when typed
};

// Asked on the window's thread; answers once, at once or later (the window stays live
// meanwhile). A run that ends while a request is open withdraws it.
class InputApplier {
  public:
    virtual ~InputApplier() = default;
    virtual void request(const InputRequest& request,
                         std::function<void(const InputAnswer&)> answered) = 0;
    virtual void withdraw() {}
};

// "来料校验" or "出厂校验".
TranslatableText runNameText(RunKind kind);
QString runName(RunKind kind);
// "来料校验 第2/5点：请施加 25 °C（PT100 109.7347 Ω）".
QString requestText(const InputRequest& request);

// Sets the input itself and answers with the nominal value: the demo bench's simulated board.
class SimulatedInputApplier final : public InputApplier {
  public:
    explicit SimulatedInputApplier(std::function<void(double input)> setInput)
        : setInput_(std::move(setInput)) {}
    void request(const InputRequest& request,
                 std::function<void(const InputAnswer&)> answered) override;

  private:
    std::function<void(double)> setInput_;
};

// Asks the prompter's yes/no question: yes applies the nominal value, no stops the run. The
// automation mode answers it as the script said.
class PrompterInputApplier final : public InputApplier {
  public:
    explicit PrompterInputApplier(Prompter& prompter) : prompter_(prompter) {}
    void request(const InputRequest& request,
                 std::function<void(const InputAnswer&)> answered) override;

  private:
    Prompter& prompter_;
};

}  // namespace vantor::verification
