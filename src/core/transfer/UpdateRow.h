#pragma once

#include <QString>

// One line of the update list: what the check offers and what the download
// fetches. `ftpConn` names the price list's endpoint record the file comes
// from; `fileName` is the file's plain name in that record's folder.
struct UpdateRow {
    bool checked = false;
    QString caption;
    int progress = 0; // 0..100
    QString fileName;
    bool allowEdit = false;
    QString ftpConn;
};
