// What the measuring tools tests share: a host window that records the messages it is
// posted, a 400 x 400 paint box bound as the drawing window and the tools' window, and a
// held sequence on a plate of 40 x 40 sensors at 5 mm (10 pixels a sensor) with one
// footprint and empty corners.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <cstdint>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/measure_list.h"
#include "forms/tool_mes_window.h"
#include "platform/messages.h"
#include "platform/paint_box.h"
#include "platform/tests/qt_test_app.h"
#include "settings/current_measure.h"
#include "settings/library_state.h"
#include "settings/tests/library_home.h"
#include "settings/unit_table.h"
#include "vardbox.h"

namespace vardbox::testing {

constexpr int kToolSensors = 40;    // columns and lines
constexpr int kToolPixels = 400;    // the paint box's side: 10 pixels a sensor
constexpr int32_t kToolKey = 77;    // the held sequence's key
constexpr int kToolImages = 4;      // the footprint is loaded in the first three
constexpr int kFootColumn = 12, kFootLine = 8, kFootWidth = 10, kFootLength = 24;

// The held acquisition: a sequence of four images at 50 Hz.
inline void HoldFootprintSequence() {
  TAcqui& a = *CurrentAcqui;
  a.Plate.NbCapX = kToolSensors;
  a.Plate.NbCapY = kToolSensors;
  a.Plate.DimCapX = 5;
  a.Plate.DimCapY = 5;
  a.Plate.SensorCount = kToolSensors * kToolSensors;
  a.TypeAcq = TAcqType::Sequence;
  a.NbImages = kToolImages;
  a.DimImage = a.Plate.SensorCount;
  a.Frequence = 50;
  a.ImagePeriodMs = 20;
  a.Poids = 70;
  a.Images.assign(std::size_t(kToolImages + a.MaxImageCount()) * a.DimImage, 0);
  for (int k = 0; k < kToolImages - 1; ++k) {
    for (int line = kFootLine; line < kFootLine + kFootLength; ++line) {
      for (int column = kFootColumn; column < kFootColumn + kFootWidth; ++column) {
        a.Images[std::size_t(k) * a.DimImage + line * kToolSensors + column] =
            static_cast<uint8_t>(80 + 5 * ((line + column + k) % 9));
      }
    }
  }
  a.BuildMaxImages();
  a.CalcResults(CurrentMeasureSettings());
  a.IdAcq = kToolKey;
  a.Loaded = true;
  a.CurImage = 0;
}

class ToolMesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RebuildUnitTable();
    platform::setMessageHandler(&host_, [this](uint32_t msg, int64_t, int64_t) {
      messages_.push_back(msg);
      return int64_t{0};
    });
    HostWnd = &host_;
    Mesures.clear();
    HoldFootprintSequence();
    box_.resize(kToolPixels, kToolPixels);
    box_.ensureSize();
    VDInitDraw(&box_, 0, 0, kToolPixels, kToolPixels);
    CreateToolMesForm();
    form_ = ToolMesForm();
    ASSERT_NE(form_, nullptr);
  }
  void TearDown() override {
    ReleaseToolMesForm();
    HostWnd = kNoWindow;
    DrawWindow = kNoWindow;
    ToolsView = {};
  }

  // The messages the host got since the last call.
  std::vector<uint32_t> Messages() {
    QCoreApplication::sendPostedEvents();
    std::vector<uint32_t> got;
    got.swap(messages_);
    return got;
  }
  // Clicks at the centres of sensor cells (column, line), from 0.
  static int32_t Px(double sensor) { return static_cast<int32_t>(sensor * 10); }

  const bool appReady_ = (platform::testing::qtApp(), true);  // before the widgets
  LibraryHome home_;
  QObject host_;
  std::vector<uint32_t> messages_;
  platform::PaintBox box_;
  TfmToolMes* form_ = nullptr;
};

}  // namespace vardbox::testing
