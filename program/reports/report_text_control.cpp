/*
 * Loads a shared library, looks up its six entry points by name and forwards this object's calls
 * to the control created through them. The constructor opens, binds and creates in that order; the
 * destructor undoes it in reverse. The codes that creation, the setters, call and text get back go
 * through Check, so a failure reaches the caller as an exception and not as a status to test.
 */
#include "reports/report_text_control.h"

#include <dlfcn.h>

#include <vector>

#include "platform/report_control_entry_points.h"

namespace vard99 {

// Each pointer takes its type from the entry point's declaration, so a signature changed there is
// checked against the calls made here at compile time.
struct ReportTextControl::EntryPoints {
  decltype(&reportControlCreate) create = nullptr;
  decltype(&reportControlDestroy) destroy = nullptr;
  decltype(&reportControlSetNumber) setNumber = nullptr;
  decltype(&reportControlSetText) setText = nullptr;
  decltype(&reportControlCall) call = nullptr;
  decltype(&reportControlGetText) getText = nullptr;
};

namespace {

template <typename Function>
void Bind(void* library, const char* name, Function& function) {
  // The cast is unchecked: name and Function must belong to the same entry point.
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr)
    throw ReportControlError(std::string("Le composant de compte rendu n'a pas l'entrée ") + name +
                             ".");
}

void Check(int32_t code, const char* entryPoint) {
  if (code != 0)
    throw ReportControlError(std::string("Le composant de compte rendu a échoué dans ") +
                             entryPoint + " (code " + std::to_string(code) + ").");
}

}  // namespace

std::filesystem::path ReportControlFile(const std::filesystem::path& home) {
  return home / "drivers" / "libreport.so";
}

ReportTextControl::ReportTextControl(const std::filesystem::path& file)
    : entries_(std::make_unique<EntryPoints>()) {
  // An absolute path: dlopen then searches nowhere, the working folder least of all.
  library_ = dlopen(std::filesystem::absolute(file).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library_ == nullptr)
    throw ReportControlError("Le composant de compte rendu " + file.string() +
                             " ne peut pas être ouvert.");
  try {
    Bind(library_, "reportControlCreate", entries_->create);
    Bind(library_, "reportControlDestroy", entries_->destroy);
    Bind(library_, "reportControlSetNumber", entries_->setNumber);
    Bind(library_, "reportControlSetText", entries_->setText);
    Bind(library_, "reportControlCall", entries_->call);
    Bind(library_, "reportControlGetText", entries_->getText);
    Check(entries_->create(&control_), "reportControlCreate");
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the library is closed
    // here.
    dlclose(library_);
    throw;
  }
}

ReportTextControl::~ReportTextControl() {
  // destroy is code inside the library, so it has to run before dlclose can unmap it.
  if (control_ != nullptr) entries_->destroy(control_);
  dlclose(library_);
}

void ReportTextControl::setNumber(int32_t dispid, double value) {
  Check(entries_->setNumber(control_, dispid, value), "reportControlSetNumber");
}

void ReportTextControl::setText(int32_t dispid, const QString& text) {
  // The UTF-8 bytes live in a temporary, so the pointer is good only until this call returns.
  Check(entries_->setText(control_, dispid, text.toUtf8().constData()), "reportControlSetText");
}

void ReportTextControl::call(int32_t method) {
  Check(entries_->call(control_, method), "reportControlCall");
}

QString ReportTextControl::text(int32_t dispid) {
  int32_t length = 0;
  std::vector<char> buffer(4096);
  int32_t code =
      entries_->getText(control_, dispid, buffer.data(), int32_t(buffer.size()), &length);
  // A text too long for the first buffer is asked for again: 5000 bytes reported against 4096 give
  // a buffer of 5001. Code 1 with a shorter length gets no second try and throws in Check.
  if (code == 1 && length >= int32_t(buffer.size())) {
    buffer.resize(size_t(length) + 1);
    code = entries_->getText(control_, dispid, buffer.data(), int32_t(buffer.size()), &length);
  }
  Check(code, "reportControlGetText");
  return QString::fromUtf8(buffer.data(), length);
}

}  // namespace vard99
