#pragma once
// The explanations behind the info buttons: a resizable tool window titled
// with its topic ("Inlet Heater", "Plenum", ...), the topic's lines in a
// read-only text and a Close button. It stays open beside the window, so
// that the engineer can read it while changing the inputs.

#include <QDialog>
#include <QStringList>

#include <functional>

class QPlainTextEdit;
class QToolButton;

namespace aw::app {

// The topics of the info buttons, in the order of their numbers.
enum TExplainTopic : int {
  kTopicInletHeater = 0,
  kTopicPelmarHeater = 1,
  kTopicSupplyHeater = 2,
  kTopicRatio = 3,
  kTopicDorsaRatio = 4,
  kTopicDampers = 5,
  kTopicUpsideDown = 6,
  kTopicPlenum = 7,
};

class TFrm_Explain : public QDialog
{
  Q_OBJECT

public:
  // Opens the window of a topic (0 … 7; others do nothing and give none).
  // szPlenumUnits names the units that have a plenum option (topic 7).
  static TFrm_Explain* Explain(QWidget* owner, int nTopic, const QString& szPlenumUnits = {});

  // The English title and lines of a topic; none for an unknown one.
  static QString TopicTitle(int nTopic);
  static QStringList TopicLines(int nTopic);

  QString Text() const;

private:
  TFrm_Explain(QWidget* owner, const QString& szTitle, const QStringList& lines);

  QPlainTextEdit* Txt_Explanation = nullptr;
};

// A small "i" button that opens a topic's explanation; PlenumUnits gives topic 7 its unit names.
QToolButton* AddInfoButton(QWidget* parent, const char* szName, int nTopic,
                           std::function<QString()> PlenumUnits = {});

} // namespace aw::app
