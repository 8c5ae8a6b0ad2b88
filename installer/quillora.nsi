; The Windows installer of Quillora 2.0.
;   makensis -DDIST=<program directory> -DGEN=<folder with albums.nsh> -DOUTFILE=<setup.exe> quillora.nsi
; Installing over an existing installation replaces the program and its own data files
; but keeps the user's albums, photos and settings.

Unicode false
!include "LogicLib.nsh"

Name "Quillora 2.0"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Quillora 2.0"
InstallDirRegKey HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillora 2.0" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ShowInstDetails nevershow
BrandingText "Quillora 2.0"
Icon "${ICON}"
UninstallIcon "${ICON}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillora 2.0"
!define SETTINGS "$WINDIR\QUILLORA.INI"

Section "Program"
  SetOutPath "$INSTDIR"
  SetOverwrite on
  ; The program and its own data files; the album folders and photos are the user's.
  File /r /x ALBUMS /x CRPALBUM /x EDALBUM /x FRMALBUM /x photos "${DIST}/*.*"

  ; Albums and the sample photos: put in place only where the user has none of that name,
  ; so an album the user has added photos to, or a photo of the user's, survives a second
  ; install.
  SetOverwrite off
  CreateDirectory "$INSTDIR\ALBUMS"
  CreateDirectory "$INSTDIR\CRPALBUM"
  CreateDirectory "$INSTDIR\EDALBUM"
  CreateDirectory "$INSTDIR\FRMALBUM"
  CreateDirectory "$INSTDIR\photos"
  !include "${GEN}/albums-files.nsh"
  SetOverwrite on

  ; The album lists: the program reads them and never writes them.
  !include "${GEN}/albums-ini.nsh"

  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Quillora 2.0"
  CreateShortCut "$SMPROGRAMS\Quillora 2.0\Quillora 2.0.lnk" "$INSTDIR\quillora.exe"
  CreateShortCut "$SMPROGRAMS\Quillora 2.0\Uninstall Quillora 2.0.lnk" "$INSTDIR\Uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quillora 2.0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "2.0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quillora.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; The program goes; the user's photos, albums and settings stay. The photos folder is
  ; left alone as a whole: the sample photos may be the user's by now (edited, filed).
  !include "${GEN}/uninstall-files.nsh"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR\photos"
  RMDir "$INSTDIR\ALBUMS"
  RMDir "$INSTDIR\CRPALBUM"
  RMDir "$INSTDIR\EDALBUM"
  RMDir "$INSTDIR\FRMALBUM"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Quillora 2.0\Quillora 2.0.lnk"
  Delete "$SMPROGRAMS\Quillora 2.0\Uninstall Quillora 2.0.lnk"
  RMDir "$SMPROGRAMS\Quillora 2.0"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
