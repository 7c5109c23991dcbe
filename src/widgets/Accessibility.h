#pragma once
// What screen readers are told about the program's own kinds of controls: a smiley is a push
// button named by its file that can be pressed; a label marked as a link is a link that can be
// pressed, drawn in the theme's link colour.
class QLabel;

namespace zelvor::widgets {

// Makes the smileys and the marked labels known to the accessibility layer; once per run.
void InstallAccessibility();
// Marks `label` as a link: its role, its press action (a left click) and the palette's link
// colour, readable on a dark theme as on a light one.
void MarkAsLink(QLabel* label);

}  // namespace zelvor::widgets
