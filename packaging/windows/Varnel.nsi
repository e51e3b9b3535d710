; Varnel-setup.exe: installs the Windows folder for the current user, without
; administrator rights, into the user's programs folder, with a Start-menu shortcut and
; an entry under installed apps that removes it. Texts in Russian and English, after
; the system's language. scripts/windows.sh builds it with makensis and these defines:
;   FOLDER          the Windows folder, installed as it is
;   UNINSTALL_LIST  the Delete and RMDir lines for that folder's files and folders
;   BUILD           the Windows build, which holds version.nsh
;   SOURCE          the source tree (the icon)
;   OUTFILE         the installer to write
; A 64-bit installer for the 64-bit program: it runs where the program runs, Wine
; without its 32-bit part included.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WinVer.nsh"
!include "${BUILD}/version.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnel"
!define PUBLISHER "The Varnel developers"

Name "Varnel"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Varnel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VARNEL_VERSION_QUAD}"
VIFileVersion "${VARNEL_VERSION_QUAD}"
VIAddVersionKey /LANG=0 "ProductName" "Varnel"
VIAddVersionKey /LANG=0 "ProductVersion" "${VARNEL_VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VARNEL_VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Varnel ${VARNEL_VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}. MIT licence."

!define MUI_ICON "${SOURCE}/app/images/varnel.ico"
!define MUI_UNICON "${SOURCE}/app/images/varnel.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\Varnel.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${FOLDER}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one used when the system's is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString ShortcutComment ${LANG_ENGLISH} "Every folder below a source folder in one library-path line"
LangString ShortcutComment ${LANG_RUSSIAN} "Все папки с исходниками в одну строку для Library path"

LangString OlderWindows ${LANG_ENGLISH} "Varnel needs Windows 10, version 1809 or later, or Windows 11. This Windows is older, so Varnel cannot run here; nothing has been installed."
LangString OlderWindows ${LANG_RUSSIAN} "Для Varnel нужна Windows 10 версии 1809 или новее либо Windows 11. Эта Windows старше, и Varnel на ней не запустится; ничего не установлено."

; Qt 6.4, which the program is built on, runs on Windows 10 from version 1809 (build
; 17763) and on Windows 11: an older system gets told so instead of a program that does
; not start. A silent install ends with status 2, the status of an aborted install.
Function .onInit
  ${IfNot} ${AtLeastBuild} 17763
    MessageBox MB_OK|MB_ICONSTOP "$(OlderWindows)" /SD IDOK
    Abort
  ${EndIf}
FunctionEnd

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${FOLDER}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Varnel.lnk" "$INSTDIR\Varnel.exe" "" "$INSTDIR\Varnel.exe" 0 \
    SW_SHOWNORMAL "" "$(ShortcutComment)"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Varnel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VARNEL_VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Varnel.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as installed apps show it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; Only what the installer put there goes, file by file: a folder the user chose that
; holds other files keeps them.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Varnel.lnk"
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
