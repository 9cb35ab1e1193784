// Devices and tables for the plate tests: a native plate that delivers the frames a
// test gives, a walkway that tells a chosen version and serves chosen blocks, a
// Plates table with the shipped rows, and stand-in entry points for the driver
// libraries.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "plates/driver_library.h"
#include "maintenance/schema/test_database.h"
#include "platform/db/table.h"
#include "simulators/simulated_plate.h"
#include "simulators/simulated_walkway.h"

namespace vardbox::testing {

using simulators::PlatePipe;

// A native plate whose reads return the queued frames, one a read, whatever it was
// asked to trigger; nothing comes once they are used up.
class FramePlate : public simulators::SimulatedPlate {
 public:
  explicit FramePlate(uint8_t side) : SimulatedPlate(side) {}

  void Queue(std::vector<uint8_t> frame) {
    std::lock_guard lock(mutex_);
    frames_.push_back(std::move(frame));
  }

 protected:
  int ReadPending(PlatePipe pipe, std::span<uint8_t> buffer) override {
    SimulatedPlate::ReadPending(pipe, buffer);  // the triggered image is dropped
    if (frames_.empty()) return 0;
    const std::vector<uint8_t> frame = std::move(frames_.front());
    frames_.pop_front();
    const std::size_t count = std::min(buffer.size(), frame.size());
    std::copy_n(frame.begin(), count, buffer.begin());
    return static_cast<int>(count);
  }

 private:
  std::deque<std::vector<uint8_t>> frames_;
};

// A walkway with a chosen version reply and, when given, chosen pipe contents.
class ScriptedWalkway : public simulators::SimulatedWalkway {
 public:
  explicit ScriptedWalkway(uint8_t modules = 3) : SimulatedWalkway(modules) {}

  // The version's second value (byte 5 x 100 + byte 4) that SetParams looks at.
  void SetFirmware(int second) {
    std::lock_guard lock(mutex_);
    version_[5] = static_cast<uint8_t>(second / 100);
    version_[4] = static_cast<uint8_t>(second % 100);
  }
  // From now on the pipes deliver these bytes, in reads of at most the size asked.
  void SetBlocks(std::vector<uint8_t> info, std::vector<uint8_t> data) {
    std::lock_guard lock(mutex_);
    info_ = std::move(info);
    data_ = std::move(data);
    scripted_ = true;
  }
  int Reads(PlatePipe pipe) const {
    std::lock_guard lock(mutex_);
    return reads_[static_cast<int>(pipe)];
  }

 protected:
  bool AnswerIn(PlatePipe pipe, const vardbox::UsbRequest& request,
                std::span<uint8_t> reply) override {
    if (request.code != vardbox::kRequestVersion) {
      return SimulatedWalkway::AnswerIn(pipe, request, reply);
    }
    std::copy_n(version_.begin(), std::min(reply.size(), version_.size()), reply.begin());
    return true;
  }
  int ReadPending(PlatePipe pipe, std::span<uint8_t> buffer) override {
    if (!scripted_) return SimulatedWalkway::ReadPending(pipe, buffer);
    ++reads_[static_cast<int>(pipe)];
    std::vector<uint8_t>& bytes = pipe == PlatePipe::kInfo ? info_ : data_;
    const std::size_t count = std::min(buffer.size(), bytes.size());
    std::copy_n(bytes.begin(), count, buffer.begin());
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
    return static_cast<int>(count);
  }

 private:
  std::array<uint8_t, 8> version_ = {2, 0, 2, 1, 50, 1, 0, 0};
  bool scripted_ = false;
  std::vector<uint8_t> info_, data_;
  std::array<int, 2> reads_{};
};

// A database with the shipped Plates rows and a cursor on them.
class PlatesTable {
 public:
  PlatesTable() {
    std::string whyNot;
    database_ = schema::TestDatabase::create(platform::db::Engine::Sqlite, true, &whyNot);
    if (!database_) throw std::runtime_error(whyNot);
    table_ = std::make_unique<platform::db::Table>(database_->db());
    if (!table_->open("Plates").ok()) throw std::runtime_error("no Plates table");
  }
  platform::db::Table& operator*() { return *table_; }
  platform::db::Database& db() { return database_->db(); }

 private:
  std::unique_ptr<schema::TestDatabase> database_;
  std::unique_ptr<platform::db::Table> table_;
};

// Replaces the bound entry points for one test and restores them afterwards.
class EntryPoints {
 public:
  EntryPoints() : saved_(DriverEntries) { DriverEntries = {}; }
  ~EntryPoints() { DriverEntries = saved_; }

 private:
  DriverEntryPoints saved_;
};

// A stand-in driver library copied into drivers/ of the home folder and bound, with
// its test switches.
class StandInDriver {
 public:
  StandInDriver(const std::filesystem::path& home, const char* builtFile, const char* name,
                DriverBinding binding) {
    const std::filesystem::path drivers = home / kDriversFolder;
    std::filesystem::create_directories(drivers);
    std::filesystem::copy_file(builtFile, drivers / name,
                               std::filesystem::copy_options::overwrite_existing);
    FreeDriverLibrary();
    if (!LoadDriverFile(name, binding)) throw std::runtime_error("stand-in not bound");
    handle_ = dlopen(LoadedDriverFile().c_str(), RTLD_NOW | RTLD_NOLOAD);
    Call<void (*)()>("standInReset")();
  }
  ~StandInDriver() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  StandInDriver(const StandInDriver&) = delete;
  StandInDriver& operator=(const StandInDriver&) = delete;

  // From now on `entryPoint` gives `result`.
  void Fail(const char* entryPoint, int32_t result) {
    Call<void (*)(const char*, int32_t)>("standInFail")(entryPoint, result);
  }
  // The entry points called since the last reset, one a line.
  std::string Calls() { return Call<const char* (*)()>("standInCalls")(); }
  void Reset() { Call<void (*)()>("standInReset")(); }

 private:
  template <typename Function>
  Function Call(const char* name) {
    auto function = reinterpret_cast<Function>(dlsym(handle_, name));
    if (function == nullptr) throw std::runtime_error(name);
    return function;
  }
  void* handle_ = nullptr;
};

}  // namespace vardbox::testing
