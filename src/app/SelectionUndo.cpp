#include "app/SelectionUndo.h"

#include "app/InterfaceLanguage.h"

#include <QAction>

namespace aw::app {

TSelectionUndo::TSelectionUndo(QAction* undo, QAction* redo, std::function<void(bool)> Restored, QObject* parent)
  : QObject(parent), v_undo(undo), v_redo(redo), v_Restored(std::move(Restored))
{
  connect(v_undo, &QAction::triggered, this, &TSelectionUndo::Undo);
  connect(v_redo, &QAction::triggered, this, &TSelectionUndo::Redo);
  UpdateActions();
}

void TSelectionUndo::Start(CTSelectionModel& model)
{
  v_model = &model;
  v_history.Reset(model.State());
  UpdateActions();
}

void TSelectionUndo::Record(const QString& szName)
{
  if (!v_model)
    return;
  v_history.Record(szName.toStdString(), v_model->State());
  UpdateActions();
}

void TSelectionUndo::MarkSaved()
{
  v_history.MarkSaved();
}

void TSelectionUndo::Undo()
{
  Apply(v_history.Undo());
}

void TSelectionUndo::Redo()
{
  Apply(v_history.Redo());
}

void TSelectionUndo::Apply(const CTSelectionModel::TState* state)
{
  if (!state || !v_model)
    return;
  v_model->Restore(*state);
  UpdateActions();
  if (v_Restored)
    v_Restored(v_history.AtSaved());
}

void TSelectionUndo::UpdateActions()
{
  const auto caption = [](const char* szCommand, const std::string& szName) {
    const QString command = TranslatedText(QString::fromLatin1(szCommand));
    return szName.empty() ? command : command + QLatin1Char(' ') + QString::fromStdString(szName);
  };
  v_undo->setText(caption("Undo", v_history.UndoName()));
  v_redo->setText(caption("Redo", v_history.RedoName()));
  v_undo->setEnabled(v_history.CanUndo());
  v_redo->setEnabled(v_history.CanRedo());
}

} // namespace aw::app
