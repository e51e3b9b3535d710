#pragma once

class QLineEdit;

// Lets Edit take a folder dragged from Explorer or a file manager. A drop that offers a
// local file (the first one, when it offers several), or a text that is a file: URL,
// replaces the edit's text with that path in the platform's own form (C:\src\lib,
// /home/me/src); Ctrl+Z brings the typed text back. The drop is taken as a copy, so the
// source never removes what was dragged. Every other drop is the edit's own business.
void AcceptFolderDrops(QLineEdit* Edit);
