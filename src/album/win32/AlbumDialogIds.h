/* Resource and control ids of the "Add To Album" dialog. Plain defines: the resource
   script includes this file too. */
#ifndef QUILLORA_ALBUM_DIALOG_IDS_H
#define QUILLORA_ALBUM_DIALOG_IDS_H

#define IDD_ADD_TO_ALBUM 1091
#define IDC_ADD_TO_ALBUM_LIST 100 /* the photo albums, by display name */

#endif
