#pragma once
// Qt's own dialogs (files, colours, fonts, printing) and the context menus of text boxes in Slovenian.
// Debian's Slovenian file for Qt's texts is older than Qt 6 and leaves the newer texts in English
// ("Cancel", "Pick Screen Color", "Write PDF file", the print options, the page sizes, the menu of
// multi-line text boxes); the program carries those itself in a translator installed after Qt's, so
// that it is asked first.

#include <QTranslator>

namespace vl {

// Qt's texts that Debian's Slovenian file lacks, by Qt's context and source text.
class QtTextsSl : public QTranslator {
  public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Loads Qt's own Slovenian texts, then the program's (which win), and makes Slovenian the default
// locale, so that Qt's file types and number fields read Slovenian whatever the system's language;
// every file dialog writes its sizes and dates in Slovenian too.
// Start-up calls this once, before any window; the translators live until the application ends.
void InstallQtTexts();

} // namespace vl
