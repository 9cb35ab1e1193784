// Tests: what another program (openpyxl) reads in a workbook file.
#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <ostream>

// Cells print as their JSON in failure messages.
inline void PrintTo(const QJsonArray& cell, std::ostream* os) {
  *os << QJsonDocument(cell).toJson(QJsonDocument::Compact).toStdString();
}

namespace platform::workbook::testing {

// The openpyxl view of a file: {"sheets": [{"name", "cells": {"A1": [type, value]}, "v",
// "widths"}]}; an empty object when it could not read the file.
inline QJsonObject readWithOpenpyxl(const std::filesystem::path& file) {
  QProcess python;
  python.start(PYTHON3, {OPENPYXL_DUMP, "dump", QString::fromStdString(file.string())});
  python.waitForFinished(-1);
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// "make": written by openpyxl; "raw": hand-made parts with inline texts and formula values.
inline bool makeWorkbookFile(const char* how, const std::filesystem::path& file) {
  QProcess python;
  python.start(PYTHON3, {OPENPYXL_DUMP, how, QString::fromStdString(file.string())});
  python.waitForFinished(-1);
  return python.exitCode() == 0;
}

inline QStringList sheetNames(const QJsonObject& book) {
  QStringList names;
  for (const auto& sheet : book["sheets"].toArray()) names << sheet.toObject()["name"].toString();
  return names;
}

inline QJsonObject sheetOf(const QJsonObject& book, const QString& name) {
  for (const auto& sheet : book["sheets"].toArray())
    if (sheet.toObject()["name"].toString() == name) return sheet.toObject();
  return {};
}

// The [type, value] pair of one cell ("n" number, "s" text, "f" formula); empty when blank.
inline QJsonArray cellOf(const QJsonObject& sheet, const QString& name) {
  return sheet["cells"].toObject()[name].toArray();
}

}  // namespace platform::workbook::testing
