/* Resource and control ids of the Rotate and Image Size dialogs. Plain defines: the
   resource script includes this file too. */
#ifndef QUILLORA_GEOMETRY_DIALOG_IDS_H
#define QUILLORA_GEOMETRY_DIALOG_IDS_H

#define IDD_ROTATE 1012
#define IDC_ROTATE_ANGLE 100 /* "Degree:"; the dial writes its angle here too */
#define IDC_ROTATE_DIAL 101

#define IDD_IMAGE_SIZE 1026
#define IDC_SIZE_WIDTH 100
#define IDC_SIZE_HEIGHT 101
#define IDC_SIZE_RESOLUTION 102
#define IDC_SIZE_WIDTH_SCALE 103
#define IDC_SIZE_HEIGHT_SCALE 104
#define IDC_SIZE_OLD_WIDTH 105
#define IDC_SIZE_OLD_HEIGHT 106
#define IDC_SIZE_OLD_RESOLUTION 107
#define IDC_SIZE_KEEP_ASPECT 108
#define IDC_SIZE_DATA_SIZE 112

#endif
