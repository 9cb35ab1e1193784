// The norm and protocol editors and the acquisition parameters on the test's database,
// once per engine: the questions and messages go to the scripted responder.
#pragma once

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "platform/prompt.h"
#include "shell/tests/program_db_fixture.h"
#include "shell/unit_labels.h"

namespace vard99::testing {

class PostureListsTest : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::setResponderForTests(&responder_);
    config_.Units = UnitLabelsFor(0, 0);
  }
  void TearDown() override {
    platform::setResponderForTests(nullptr);
    ProgramDbTest::TearDown();
  }

  // The texts shown since the last call.
  std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (size_t i = seen_; i < responder_.asked().size(); ++i)
      texts.push_back(responder_.asked()[i].text);
    seen_ = responder_.asked().size();
    return texts;
  }
  // The shared cursor read again after the test wrote its rows.
  void Reread(platform::db::Table& table) {
    EXPECT_OK(table.refresh());
    EXPECT_OK(table.first());
  }
  int64_t AddNorm(const char* code) { return add("Norme", {{"NOM", code}, {"SURF_Min", 12.0}}); }
  int64_t AddProtocol(const char* code, const char* duration, int64_t hz, int64_t count,
                      const char* first = "0000000") {
    return add("Type", {{"CODE", code},
                        {"DUREE", duration},
                        {"FREQ", hz},
                        {"NB_MESURES", count},
                        {"MES_1", first},
                        {"MES_2", "0100000"},
                        {"MES_3", "0000000"},
                        {"MES_4", "0000000"},
                        {"PRESSIONS", false}});
  }
  // Text typed key by key into the focused line, as the user types it.
  static void Type(QWidget* line, const QString& text) { QTest::keyClicks(line, text); }
  static void Type(QComboBox* list, const QString& text) {
    QTest::keyClicks(list->lineEdit(), text);
  }

  platform::ScriptedResponder responder_;

 private:
  size_t seen_ = 0;
};

}  // namespace vard99::testing
