// The main window's document handlers: load, save, information text, ASCII
// filter and printing, and the backup file.
#include "app/MainSigilo.h"

void TForm1::TraerClick() { platform_.PlayCue(sigilero::Cue::BN); }

void TForm1::SalvarClick() { platform_.PlayCue(sigilero::Cue::BN); }

void TForm1::INFOClick() { platform_.PlayCue(sigilero::Cue::TC); }

void TForm1::QuitarAcentosClick() {}

void TForm1::ImprimirClick() { platform_.PlayCue(sigilero::Cue::TC); }

void TForm1::WriteCloseBackup() {}
