// What the letter editor's files share: its file filters, and the
// change of the paragraphs of the selection. Included by tfm_courrier*.cpp only.
#pragma once

#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace vard99 {

inline constexpr const char* kLetterFilter = "Format RTF (*.rtf);;Fichier texte (*.txt)";
inline constexpr const char* kLetterExtension = ".rtf";

// The blocks of the cursor's selection, each given its format changed by `change`.
template <typename Change>
void ForEachSelectedBlock(QTextEdit& editor, Change change) {
  QTextCursor c = editor.textCursor();
  QTextDocument* doc = editor.document();
  QTextBlock block = doc->findBlock(c.selectionStart());
  const QTextBlock last = doc->findBlock(c.selectionEnd());
  c.beginEditBlock();
  while (block.isValid()) {
    QTextCursor at(block);
    QTextBlockFormat f = block.blockFormat();
    change(f);
    at.setBlockFormat(f);
    if (block == last) break;
    block = block.next();
  }
  c.endEditBlock();
}

}  // namespace vard99
