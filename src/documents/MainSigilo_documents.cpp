// The main window's document handlers: load, save, information text, ASCII
// filter and printing, and the backup file.
#include <QDir>
#include <QFileInfo>
#include <string>
#include <vector>

#include "app/MainSigilo.h"
#include "app/text_codec.h"
#include "cipher/text_rules.h"
#include "documents/ascii_filter.h"
#include "documents/document_format.h"
#include "documents/file_io.h"
#include "documents/print_lines.h"
#include "keybook/M_LiAg.h"

using sigilero::Cue;

namespace {

const QString kPattern = QStringLiteral("*.txt");
const QString kBackupName = QStringLiteral("Copy_S-y.txt");
const QString kInfoName = QStringLiteral("INFO_S-R.txt");
// The information text that ships inside the program, for a program started
// where no INFO_S-R.txt lies.
const QString kShippedInfo = QStringLiteral(":/INFO_S-R.txt");

// Files named without a folder lie in the process's current directory.
QString InCurrentDir(const QString& name) { return QDir::current().filePath(name); }

}  // namespace

// Cancelling the dialog leaves the memo, the key and the state as they were. A loaded file always
// sets text_state to 0, so QuitarAcentosClick accepts it whatever it holds.
void TForm1::TraerClick() {
  platform_.PlayCue(Cue::BN);
  const std::optional<QString> file = platform_.OpenFileName(this, working_folder, kPattern);
  if (!file) return;
  MemoSetText(sigilero::LoadDocumentText(sigilero::ReadWholeFile(*file)));
  text_state = 0;
  Clave->setText(QStringLiteral("  ?"));
  ShowMessage(QString());
}

void TForm1::SalvarClick() {
  platform_.PlayCue(Cue::BN);
  const std::optional<QString> file = platform_.SaveFileName(this, working_folder, kPattern);
  if (!file) return;
  // The memo's bytes go out as they stand, neither trimmed nor filtered.
  sigilero::WriteWholeFile(*file, MemoText());
  ShowMessage(QStringLiteral(" Recordar no olvidar la clave!!! "));
}

// The backup must be written before MemoSetText, which puts the information text in place of the
// user's own.
void TForm1::INFOClick() {
  platform_.PlayCue(Cue::TC);
  // The backup holds the user's text in the clear: owner only.
  sigilero::WriteWholeFile(InCurrentDir(kBackupName), MemoText(), true);
  const QString local = InCurrentDir(kInfoName);
  // An INFO_S-R.txt in the current directory wins over the one inside the program.
  const QString info = QFileInfo::exists(local) ? local : kShippedInfo;
  MemoSetText(sigilero::LoadDocumentText(sigilero::ReadWholeFile(info)));
  text_state = 0;
}

void TForm1::WriteCloseBackup() {
  const std::string text = MemoText();
  // Trimming only decides whether there is anything to keep; the backup gets the untrimmed text,
  // outer blanks included.
  if (sigilero::Trim(text).empty()) return;  // an earlier backup stays
  sigilero::WriteWholeFile(InCurrentDir(kBackupName), text, true);
}

void TForm1::QuitarAcentosClick() {
  // A text_state of 1 marks the memo as cipher text. The filter would drop its characters above
  // code 127, so the text is left alone.
  if (text_state == 1) {
    ShowMessage(QStringLiteral(" Es cifrado no se puede -Filtrar- ASCII !!! "));
    return;
  }
  ShowMessage(QStringLiteral(" Filtrando Texto ASCII, acentos, eñes, etc. !!! "));
  RepaintNow(QuitarAcentos);
  platform_.PlayCue(Cue::TC);
  // This copy keeps the text alive after MemoClear. The memo is refilled from the trimmed text, so
  // blanks at both ends go too.
  const std::string text = MemoText();
  const std::string_view trimmed = sigilero::Trim(text);
  if (trimmed.empty()) {
    ShowMessage(QStringLiteral(" No hay texto para proceder !!! "));
    return;
  }
  const std::string filtered = sigilero::AsciiFilter(trimmed);
  MemoClear();
  MemoAdd(filtered);
  ShowMessage(QStringLiteral(" Ya se ha Filtrado Texto ASCII !!! "));
}

void TForm1::ImprimirClick() {
  platform_.PlayCue(Cue::TC);
  if (sigilero::Trim(MemoText()).empty()) {
    ShowMessage(QStringLiteral(" No hay texto para Imprimir !!! "));
    return;
  }
  std::vector<std::string> display_lines;
  // These are the lines as displayed, so a wrapped paragraph counts as several. In Windows-1252
  // each character is one byte.
  for (const QString& line : MemoDisplayLines()) display_lines.push_back(sigilero::ToCp1252(line));
  QStringList lines;
  for (const std::string& line : sigilero::PrintLines(display_lines)) {
    lines.append(sigilero::ToQString(line));
  }
  // The hidden text box of Form2 receives the same lines that go to the printer.
  Form2->RichEdit1->setPlainText(lines.join(QLatin1Char('\n')));
  platform_.Print(lines, windowTitle());
}
