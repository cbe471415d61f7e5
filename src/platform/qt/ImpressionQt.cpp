// The print module (libtrelludio_impression.so): a text on the default
// printer, or into a PDF file, through Qt Print Support.
#include <QFont>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>
#include <QTextDocument>
#include <optional>

#include "platform/Dialogs.h"
#include "platform/qt/ModulesQt.h"

extern "C" __attribute__((visibility("default"))) int trelludio_imprimer(int version, const char* texte,
                                                                         const char* pdf) {
  using PrintResult = plat::Dialogs::PrintResult;
  if (version != plat::kVersionModulesQt) return -1;
  // Built in place by whichever branch runs, because a QPrinter cannot be copied.
  std::optional<QPrinter> printer;
  // A null or empty path selects the default printer; otherwise no printer need be installed.
  if (!pdf || !*pdf) {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return static_cast<int>(PrintResult::NoPrinter);
    printer.emplace(info);
  } else {
    printer.emplace(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromUtf8(pdf));
  }
  QTextDocument doc;
  doc.setDefaultFont(QFont(QStringLiteral("Liberation Serif"), 12));
  doc.setPlainText(QString::fromUtf8(texte ? texte : ""));
  // The document has no page size of its own, so print lays it out for the printer's pages.
  doc.print(&*printer);
  // print returns nothing, so the outcome is read from the printer's state.
  return static_cast<int>(printer->printerState() == QPrinter::Error ? PrintResult::Failed : PrintResult::OK);
}
