/* Resource ids of the program's own resources. Plain defines: the resource script
   includes this file too. */
#ifndef QUILLORA_RESOURCE_IDS_H
#define QUILLORA_RESOURCE_IDS_H

#define IDI_QUILLORA 891      /* class icon of the main and view windows */
#define IDI_QUILLORA_SMALL 893 /* window icon set after start-up */
#define IDC_PLACEMENT 902     /* cursor of the print placement preview */
#define IDM_COMMAND_STATE 841 /* the command-state menu, loaded and never shown */
#define IDA_MAIN 110          /* main accelerator table */
#define IDM_CELL_POPUP 107    /* page cell menu */
#define IDM_HELP_POPUP 109    /* right-click help menu of the main window */

#endif
