#ifndef BUTTONROLE_H
#define BUTTONROLE_H

// The colour role of a kit button: each role takes its fill and its text colour from the
// theme keys of the same name ("primary" and "primary-text", and so on).
enum class ButtonRole : int {
    Default = 0,
    Success = 1,
    Smart = 2,
    Primary = 3,
    Secondary = 4,
    Warning = 5,
    Error = 6,
    SelectToDelete = 7,
    SelectToEdit = 8,
    Gray = 9,
};

#endif // BUTTONROLE_H
