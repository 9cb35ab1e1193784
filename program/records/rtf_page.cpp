/*
 * Stores a letter's page and letterhead as dynamic properties of its QTextDocument, so they travel
 * with the document without a class of their own. Setters and getters share the property names
 * below, and an absent property reads back as the default page or an empty letterhead.
 */
#include "records/rtf_page.h"

#include <QTextDocument>
#include <QVariant>
#include <algorithm>

#include "records/rtf_units.h"

namespace vard99 {

namespace {

constexpr const char* kPage = "vardRtfPage";
constexpr const char* kHeadGroups = "vardRtfLetterhead";
constexpr const char* kHeadFonts = "vardRtfLetterheadFonts";
constexpr const char* kHeadFontCount = "vardRtfLetterheadFontCount";
constexpr const char* kHeadColours = "vardRtfLetterheadColours";
constexpr const char* kHeadColourCount = "vardRtfLetterheadColourCount";

}  // namespace

// With the default page the width is 11906 - 1417 - 1417 = 9072 twips. Margins wider than the
// paper would give a negative length, which becomes 1 pixel.
QSizeF RtfPage::TextSize() const {
  return {std::max(1.0, TwipsToPixels(paperWidth - marginLeft - marginRight)),
          std::max(1.0, TwipsToPixels(paperHeight - marginTop - marginBottom))};
}

bool HasOwnPage(const QTextDocument& document) {
  return document.property(kPage).isValid();
}

RtfPage PageOf(const QTextDocument& document) {
  const QVariantList v = document.property(kPage).toList();
  // The six values are read in the order SetPage writes them; a list of another length, or none,
  // gives the default page.
  if (v.size() != 6) return {};
  return {v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt(), v[4].toInt(), v[5].toInt()};
}

void SetPage(QTextDocument& document, const RtfPage& page) {
  document.setProperty(kPage, QVariantList{page.paperWidth, page.paperHeight, page.marginLeft,
                                           page.marginRight, page.marginTop, page.marginBottom});
}

RtfLetterhead LetterheadOf(const QTextDocument& document) {
  RtfLetterhead head;
  head.groups = document.property(kHeadGroups).toByteArray();
  head.fonts = document.property(kHeadFonts).toByteArray();
  head.fontCount = document.property(kHeadFontCount).toInt();
  head.colours = document.property(kHeadColours).toByteArray();
  head.colourCount = document.property(kHeadColourCount).toInt();
  return head;
}

void SetLetterhead(QTextDocument& document, const RtfLetterhead& letterhead) {
  document.setProperty(kHeadGroups, letterhead.groups);
  document.setProperty(kHeadFonts, letterhead.fonts);
  document.setProperty(kHeadFontCount, letterhead.fontCount);
  document.setProperty(kHeadColours, letterhead.colours);
  document.setProperty(kHeadColourCount, letterhead.colourCount);
}

void CopyPageAndLetterhead(const QTextDocument& from, QTextDocument& to) {
  // Without a page of its own the source leaves the target's page alone; copying the default would
  // make HasOwnPage true for the target.
  if (HasOwnPage(from)) SetPage(to, PageOf(from));
  const RtfLetterhead head = LetterheadOf(from);
  if (!head.IsEmpty()) SetLetterhead(to, head);
}

void ClearPageAndLetterhead(QTextDocument& document) {
  // Setting an invalid QVariant removes a dynamic property, so HasOwnPage is false again
  // afterwards.
  for (const char* name :
       {kPage, kHeadGroups, kHeadFonts, kHeadFontCount, kHeadColours, kHeadColourCount})
    document.setProperty(name, QVariant());
}

}  // namespace vard99
