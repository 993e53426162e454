#ifndef PROGRESSMODE_H
#define PROGRESSMODE_H

// What a kit progress indicator shows: the progress bar's value within its range, or an
// endless animation.
enum ProgressMode : int {
    Determinate = 0,
    Indeterminate = 1,
};

#endif // PROGRESSMODE_H
