/* Resource and control ids of the file dialogs' templates. Plain defines: the resource
   script includes this file too. */
#ifndef QUILLORA_FILE_DIALOG_IDS_H
#define QUILLORA_FILE_DIALOG_IDS_H

#define IDD_FILE_CLASSIC 1072  /* the whole classic Open / Save As dialog */
#define IDD_FILE_EXTRAS 1104   /* the controls added to the explorer-style dialog */

#define IDC_FILE_COMPRESS 1403
#define IDC_FILE_QUALITY_LABEL 1404
#define IDC_FILE_QUALITY 1405

#endif
