#pragma once

// Makes the form's font, Tahoma, available where the system lacks it, from the copy
// that Wine's fonts package ships. Without either, Qt falls back to the default sans.
// Call after the application object exists and before any window.
void ProvideTahoma();
