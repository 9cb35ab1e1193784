/*
 * Checks the text of ReadingThreadMessage against a table of codes, recordings and steps. Codes
 * and texts are written out here instead of using the library's constants, so a change to either
 * one fails the test. Codes -6 to -3 appear in all four combinations of recording and step; the
 * remaining rows check the fallback, which shows the number for coupled recordings only.
 */
#include "recording/recording_messages.h"

#include <gtest/gtest.h>

namespace vardbox {
namespace {

TEST(ReadingThreadMessage, EachResultOfEachRecordingHasItsText) {
  using R = TThreadRecording;
  using S = TThreadStep;
  struct Case {
    int32_t code;
    R recording;
    S step;
    const char* text;
  };
  // Compared byte for byte, accents included, so both source files must keep the same encoding.
  constexpr const char* kDamaged =
      "Flux de la plate-forme posturale endommagé : vérifiez le câble et recommencez la mesure";
  const Case cases[] = {
      {-6, R::kCoupled, S::kStart, kDamaged},
      {-6, R::kCoupled, S::kStop, kDamaged},
      {-6, R::kStabilometry, S::kStart, "Erreur inattendue"},
      {-6, R::kStabilometry, S::kStop, kDamaged},
      {-5, R::kCoupled, S::kStart, "Erreur Paramètres incorrects"},
      {-5, R::kCoupled, S::kStop, "Erreur Paramètres incorrects"},
      {-5, R::kStabilometry, S::kStart, "Erreur Paramètres incorrects"},
      {-5, R::kStabilometry, S::kStop, "Erreur Paramètres incorrects"},
      {-4, R::kCoupled, S::kStart, "Erreur init plate POSTURO 1"},
      {-4, R::kCoupled, S::kStop, "Erreur init plate POSTURO 2"},
      {-4, R::kStabilometry, S::kStart, "Erreur init plate POSTURO 1"},
      {-4, R::kStabilometry, S::kStop, "Erreur init plate POSTURO 2"},
      {-3, R::kCoupled, S::kStart, "Erreur init plate TALO"},
      {-3, R::kCoupled, S::kStop, "Erreur init plate TALO"},
      {-3, R::kStabilometry, S::kStart, "Erreur inattendue"},
      {-3, R::kStabilometry, S::kStop, "Erreur inattendue"},
      {-2, R::kCoupled, S::kStart, "Erreur inattendue: -2"},
      {-7, R::kCoupled, S::kStop, "Erreur inattendue: -7"},
      {12, R::kCoupled, S::kStop, "Erreur inattendue: 12"},
      {-2, R::kStabilometry, S::kStart, "Erreur inattendue"},
      {-8, R::kStabilometry, S::kStop, "Erreur inattendue"},
  };
  for (const Case& c : cases) {
    // All rows share one EXPECT, so the trace is what names the row that failed.
    SCOPED_TRACE(::testing::Message()
                 << c.code << (c.recording == R::kCoupled ? " coupled" : " stabilometry")
                 << (c.step == S::kStart ? " start" : " stop"));
    // The result is a std::string, so the texts are compared by content and not by address.
    EXPECT_EQ(ReadingThreadMessage(c.recording, c.step, c.code), c.text);
  }
}

}  // namespace
}  // namespace vardbox
