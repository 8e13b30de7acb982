#include <QSignalSpy>

#include "gui_fixture.h"

namespace sigilero::testing {
namespace {

class MainWindowTest : public WindowsTest {
 protected:
  void Type(QWidget* widget, const QString& text) { QTest::keyClicks(widget, text); }
  void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  // A message, key and clone ready for a pass.
  void Prepare(const QString& text, const QString& key = QStringLiteral("Ab3dE")) {
    SetMemo(text);
    form1_->Clave->setText(key);
    platform_.Reset();
  }
};

TEST_F(MainWindowTest, EncipherThenDecipherThroughTheButtons) {
  Prepare(QStringLiteral("Nos vemos mañana, ¿vale?"));
  Click(form1_->Cifrar);
  EXPECT_EQ(Status(), QStringLiteral(" _MENSAJE_CIFRADO_  !!! "));
  EXPECT_EQ(form1_->text_state, 1);
  EXPECT_EQ(CueCount(Cue::TC), 2u);
  EXPECT_TRUE(Memo().endsWith(QStringLiteral("\r\n")));
  EXPECT_EQ(Memo().count(QStringLiteral("\r\n")), 1);

  platform_.Reset();
  Click(form1_->Descifrar);
  EXPECT_EQ(Status(), QStringLiteral(" _MENSAJE_DESCIFRADO_  !!! "));
  EXPECT_EQ(Memo(), QStringLiteral("Nos vemos mañana, ¿vale?\r\n"));
  EXPECT_EQ(form1_->text_state, 2);
  EXPECT_EQ(CueCount(Cue::TC), 2u);
}

}  // namespace
}  // namespace sigilero::testing
