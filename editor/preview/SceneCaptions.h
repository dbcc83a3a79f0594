#pragma once
// The caption of a scene in a list of scenes: its name, or, when another
// scene of the list already has that caption, its name and the first number
// from 2 that makes it unique ("Desk", "Desk 2", "Desk 3").

#include <QString>
#include <QStringList>

namespace ZephralPreview {

// The caption for name among those already used; it joins used.
QString UniqueSceneCaption(const QString& name, QStringList& used);

} // namespace ZephralPreview
