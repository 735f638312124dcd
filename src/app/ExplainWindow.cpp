#include "app/ExplainWindow.h"

#include "app/InterfaceLanguage.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace aw::app {
namespace {

const char* const kInletHeaterLine =
  "The size of the inlet heater is calculated as the enthalpy difference between the ambient air (OA) and the "
  "ventilation in air (VI) and multiplied by the supply airflow and density.";

struct Topic
{
  const char* szTitle;
  std::vector<const char*> lines;
};

const std::vector<Topic>& Topics()
{
  static const std::vector<Topic> topics = {
    {"Inlet Heater",
     {"Airwright automatically adds an inlet heater in one of the following three conditions:",
      "1. The ambient temperature in heating is below the calculated minimum value.",
      "2. The ambient temperature in cooling is above the calculated maximum value.",
      "3. The ventilation in temperature is below the minimum temperature for intermittent operation.", "",
      kInletHeaterLine}},
    {"Pelmar-MF Heater",
     {"Airwright automatically adds an inlet heater when the ambient temperature in heating is below the allowable "
      "minimum temperature.",
      "", kInletHeaterLine}},
    {"Supply Heater",
     {"Airwright automatically adds a supply heater if the user defines a minimum supply temperature, which is "
      "higher than the ventilation out temperature.",
      "",
      "The size of the supply heater is calculated as the enthalpy difference between the ventilation out air (VO) "
      "and supply air (SA) multiplied by the supply airflow and density."}},
    {"Ratio",
     {"The calculated efficiencies (temperature exchange efficiency, cooling enthalpy exchange efficiency and heating "
      "enthalpy exchange efficiency) are valid if the extract and supply air are identical. When the extract airflow "
      "is larger than the supply airflow, the efficiencies become better and the ratio extract/supply becomes larger "
      "than 1. When the extract airflow is smaller than the supply airflow, the efficiencies are smaller and the "
      "ratio extract/supply becomes smaller than 1.",
      "",
      "The efficiency correction curves define the corrections for several values of the ratio extract/supply. If "
      "there is no curve for a specific ratio, interpolate between the corrections of the surrounding curves. For a "
      "ratio extract/supply equal to 1, there is no correction and the corrected efficiencies are identical to the "
      "calculated ones."}},
    {"Dorsa Ratio",
     {"Using a supply airflow different from the nominal airflow has an influence on the sensible capacity of the "
      "Dorsa unit. This is the ratio between the actual and nominal supply airflow, which is used to calculate the "
      "correction on the sensible capacity."}},
    {"Additional Resistance",
     {"Install additional resistance to overcome the difference between the calculated ESP from the selected device "
      "and the design ESP from the existing ducting. The calculated ESP is always larger or equal to the design ESP.",
      "", "For example, use dampers or use elbows to add additional resistance."}},
    {"Upside Down Installation", {"The installation position may have an impact on the inlet heater selection."}},
    {"Plenum",
     {"For a number of larger Brisa models ($1), you can select plenum options. These options join the inlets or "
      "outlets of the two stacked components of these Brisa devices. The selection software lets you choose between",
      "- None: No plenum options selected.", "- OA/EA: Plenum options selected on the OA inlet and the EA outlet.",
      "- All: Plenum options selected on OA, EA, RA, SA.", "",
      "The software takes into account an extra pressure drop caused by the plenum options.", "",
      "Brisa models that have the possibility to select plenum options are marked by a \"$2\" in the solution "
      "overview."}},
  };
  return topics;
}

bool Known(int nTopic)
{
  return nTopic >= 0 && nTopic < static_cast<int>(Topics().size());
}

} // namespace

QString TFrm_Explain::TopicTitle(int nTopic)
{
  return Known(nTopic) ? QString::fromLatin1(Topics()[static_cast<std::size_t>(nTopic)].szTitle) : QString();
}

QStringList TFrm_Explain::TopicLines(int nTopic)
{
  QStringList lines;
  if (!Known(nTopic))
    return lines;
  for (const char* line : Topics()[static_cast<std::size_t>(nTopic)].lines)
    lines << QString::fromLatin1(line);
  return lines;
}

TFrm_Explain::TFrm_Explain(QWidget* owner, const QString& szTitle, const QStringList& lines)
  : QDialog(owner, Qt::Tool)
{
  setObjectName(QStringLiteral("TFrm_Explain"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(szTitle);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  Txt_Explanation = new QPlainTextEdit(this);
  Txt_Explanation->setObjectName(QStringLiteral("Txt_Explanation"));
  Txt_Explanation->setReadOnly(true);
  Txt_Explanation->setPlainText(lines.join(QLatin1Char('\n')));
  layout->addWidget(Txt_Explanation);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(TranslatedText(QStringLiteral("&Close")), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("Btn_Close"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  layout->addWidget(buttons);
  resize(fontMetrics().averageCharWidth() * 70, fontMetrics().height() * 16);
}

TFrm_Explain* TFrm_Explain::Explain(QWidget* owner, int nTopic, const QString& szPlenumUnits)
{
  if (!Known(nTopic))
    return nullptr;
  QStringList lines;
  for (const QString& line : TopicLines(nTopic))
    lines << (line.isEmpty() ? line : TranslatedText(line));
  // The placeholders are filled after the translation, which keeps them.
  lines.replaceInStrings(QStringLiteral("$1"), szPlenumUnits);
  lines.replaceInStrings(QStringLiteral("$2"), QStringLiteral("✔"));
  auto* window = new TFrm_Explain(owner, TranslatedText(TopicTitle(nTopic)), lines);
  window->show();
  return window;
}

QString TFrm_Explain::Text() const
{
  return Txt_Explanation->toPlainText();
}

QToolButton* AddInfoButton(QWidget* parent, const char* szName, int nTopic, std::function<QString()> PlenumUnits)
{
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(szName));
  button->setText(QStringLiteral("i"));
  button->setToolTip(TranslatedText(TFrm_Explain::TopicTitle(nTopic)));
  QObject::connect(button, &QToolButton::clicked, button, [button, nTopic, PlenumUnits] {
    TFrm_Explain::Explain(button->window(), nTopic, PlenumUnits ? PlenumUnits() : QString());
  });
  return button;
}

} // namespace aw::app
