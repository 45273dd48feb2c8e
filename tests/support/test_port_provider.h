#pragma once
#include <functional>
#include <map>
#include <memory>

#include "link/port_provider.h"

namespace vantor::testing {

// Port numbers mapped to whatever device a test puts there; other numbers have no device.
class TestPortProvider final : public link::PortProvider {
  public:
    using Factory = std::function<std::unique_ptr<link::SerialPort>()>;
    void set(int number, Factory factory) { factories_[number] = std::move(factory); }
    void remove(int number) { factories_.erase(number); }
    std::unique_ptr<link::SerialPort> create(int number) override {
        const auto it = factories_.find(number);
        return it == factories_.end() ? nullptr : it->second();
    }

  private:
    std::map<int, Factory> factories_;
};

}  // namespace vantor::testing
