#pragma once
// Edit > Undo and Redo over the selection: binds the two commands to a
// history of whole selection states (the engine's), names them after the
// change they take back ("Undo Altitude") and enables them when there is a step.

#include "engine/SelectionModel.h"
#include "engine/UndoHistory.h"

#include <QObject>

#include <functional>

class QAction;

namespace aw::app {

class TSelectionUndo : public QObject
{
public:
  // Restored runs after Undo or Redo put a state in place, with whether it is the saved one.
  TSelectionUndo(QAction* undo, QAction* redo, std::function<void(bool bAtSaved)> Restored, QObject* parent);

  // A new history at the model's state, which counts as saved (start-up, New, Open).
  void Start(CTSelectionModel& model);
  // The user's change named szName left the model as it is.
  void Record(const QString& szName);
  void MarkSaved();
  void Undo();
  void Redo();

private:
  void Apply(const CTSelectionModel::TState* state);
  void UpdateActions();

  QAction* v_undo;
  QAction* v_redo;
  std::function<void(bool)> v_Restored;
  CTSelectionModel* v_model = nullptr;
  CTUndoHistory<CTSelectionModel::TState> v_history;
};

} // namespace aw::app
