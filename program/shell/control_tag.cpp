/*
 * Stores an integer on a QObject as a dynamic property under one shared key; a control without
 * one, or a null control, reads as 0.
 */
#include "shell/control_tag.h"

#include <QObject>
#include <QVariant>

namespace vard99 {
namespace {

constexpr char kTag[] = "tag";

}  // namespace

int TagOf(const QObject* control) {
  return control != nullptr ? control->property(kTag).toInt() : 0;
}

void SetTag(QObject* control, int tag) {
  if (control != nullptr) control->setProperty(kTag, tag);
}

bool HasTag(const QObject* control) {
  return control != nullptr && control->property(kTag).isValid();
}

}  // namespace vard99
