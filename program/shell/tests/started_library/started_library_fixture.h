// Program tests on the real library: started on a simulated MELKA plate (and a posture
// plate on a pseudo-terminal when asked) over the test's database, once per engine;
// acquisitions recorded through VDCreate, and the Patient, Examen and Mesure rows of
// each written by the test. The questions go to the scripted responder.
#pragma once

#include <QObject>
#include <QTimer>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "shell/tests/program_db_fixture.h"
#include "shell/tests/program_home.h"
#include "simulators/posture_plate_peer.h"
#include "simulators/posture_stream_clock.h"
#include "vardbox.h"

namespace vard99::testing {

enum : uint8_t { kStatic = 0, kDynamic = 1, kSequence = 2 };

using Fields = std::map<std::string, platform::db::Value>;

// The keys of one measurement's rows.
struct MeasureRows {
  int64_t patient = 0, exam = 0, measure = 0;
};

class StartedLibraryTest : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(fresh().writeAlias(kMainAlias, platform::homeFolder()));
    box_.resize(160, 120);
    box_.ensureSize();
  }
  void TearDown() override {
    // The library keeps its posture channels across a restart; a later test's database
    // may reuse a posture key, which the library would then take as already loaded.
    const int32_t noChannels[4] = {};
    VDLoadMultiPost(noChannels);
    VDExit();
    ProgramDbTest::TearDown();
  }

  // The library on the simulated plate, drawing into the test's box; with the posture
  // plate beside it for coupled recordings.
  // `plateLines` go into the plate's section ("SimulatedScene=step\n").
  void StartLibrary(bool posturePlate = false, const std::string& plateLines = {}) {
    std::string settings =
        "[PLATE]\nInterface=USB\nNAME=MELKA\nTransport=simulated\n" + plateLines;
    int32_t flags = kBothParameterDialogs;
    if (posturePlate) {
      peer_ = std::make_unique<::simulators::PosturePlatePeer>();
      settings +=
          "[PlatePosturo]\nPortComm=3\nTypePlate=1\nPortDevice=" + peer_->devicePath().string() +
          "\n";
      flags |= kPosturePlateBeside;
    }
    WriteLibrarySettings(settings);
    {
      const platform::FakeClock settle;  // the plate's settle waits pass at once
      ASSERT_EQ(VDInit(0, &host_, kMainAlias, flags), 1);
    }
    VDInitDraw(&box_, 0, 0, 120, 160);
  }

  // A stored acquisition of the type, the host validating the preview: its key.
  int32_t Record(uint8_t type) {
    const auto create = [type] { return VDCreate(type, 70, nullptr, true, false); };
    if (type == kDynamic) {
      VDSetParamAcq(kDynamic, 1, 10);
      return create();  // no preview to validate: it records at once
    }
    if (type == kSequence) VDSetParamAcq(kSequence, 1, 5);
    return WhileValidating(create);
  }
  // A coupled recording, of one second at 10 samples a second unless told, situation
  // eyes closed. The posture plate streams by the recording's clock, which moves on only
  // as the library reads the plate: a busy machine cannot make the plate look silent.
  int32_t RecordCoupled(int32_t durationMs = 1000, int32_t frequency = 10) {
    const ::simulators::PostureStreamClock clock(*peer_);
    return WhileValidating([=] {
      return VDCreateCouplage(durationMs, frequency, "ROMBERG", "1000000", 1, 40, 0, 70, false);
    });
  }

  // A patient, an examination and a measurement of the kind on the acquisition key;
  // the fields given replace or add to the defaults.
  MeasureRows AddMeasure(char kind, int32_t key, const Fields& patient = {},
                         const Fields& exam = {}) {
    MeasureRows rows;
    Fields p = {{"NOM", "MARTIN"},
                {"PRENOM", "Lea" + std::to_string(++patients_)},
                {"NOTE", "Hallux valgus\r\nopérée en 2019"}};
    for (const auto& [field, value] : patient) p[field] = value;
    rows.patient = add("Patient", p);
    Fields e = {{"FK_PAT", rows.patient},
                {"DATE_EXA", QDate(2026, 3, 14)},
                {"NOTE", "Bilan annuel"},
                {"POIDS", "70"}};
    for (const auto& [field, value] : exam) e[field] = value;
    rows.exam = add("Examen", e);
    rows.measure = add("Mesure", {{"FK_EXA", rows.exam},
                                  {"TYPE", std::string(1, kind)},
                                  {"HEURE", QTime(9, 30, 5)},
                                  {"NOTE", "Debout\nyeux ouverts"},
                                  {"FK_DAT", int64_t{key}}});
    return rows;
  }

  // The data module's cursors on the measurement's rows.
  void Select(const MeasureRows& rows) {
    TF_Data& d = data();
    ASSERT_TRUE(d.tPat.locate("PK_PAT", rows.patient));
    ASSERT_TRUE(d.tExa.locate("PK_EXA", rows.exam));
    ASSERT_TRUE(d.tMes.locate("PK_MES", rows.measure));
  }

  // A field of a row, read afresh from the database.
  std::string FieldOf(const char* table, const char* keyField, int64_t key, const char* field) {
    const auto values = texts("SELECT \"" + std::string(field) + "\" FROM \"" + table +
                                  "\" WHERE \"" + keyField + "\" = ?",
                              {key});
    return values.empty() ? "<no row>" : values[0];
  }

  ProgramHome home_;  // answers the questions
  QObject host_;
  platform::PaintBox box_;
  std::unique_ptr<::simulators::PosturePlatePeer> peer_;

 private:
  static constexpr int32_t kBothParameterDialogs = 3;
  static constexpr int32_t kPosturePlateBeside = 1 << 10;
  static constexpr int kValidateEveryMs = 100;

  void WriteLibrarySettings(const std::string& settings) {
    std::ofstream(platform::homeFolder() / "Vardbox.ini", std::ios::binary) << settings;
  }
  // Runs a recording while the host keeps pressing its validate button
  // (a press before the preview runs is not kept by the library).
  template <typename Recording>
  int32_t WhileValidating(Recording record) {
    QTimer validate;
    QObject::connect(&validate, &QTimer::timeout, [] { VDValidate(); });
    validate.start(kValidateEveryMs);
    return record();
  }

  int patients_ = 0;
};

}  // namespace vard99::testing
