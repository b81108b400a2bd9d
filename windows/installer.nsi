; The Windows installer: Blokkelo for the user who runs it, with no administrator rights needed.
;
; Made by scripts/windows.sh (makensis -INPUTCHARSET UTF8), which defines:
;   BLOKKELO_BUILD    the Windows build folder (its windows/version.nsh says the version)
;   BLOKKELO_FILES    a list of the game's files: a SetOutPath and File line for each
;   BLOKKELO_REMOVE   the same files as Delete lines, then their folders, deepest first
;   BLOKKELO_OUTFILE  the installer to write
;
; It installs into the user's own programs folder (%LOCALAPPDATA%\Programs\Blokkelo), adds a
; Start menu entry, a desktop shortcut when asked (the component, or /DESKTOP on the command
; line), and an entry in the user's Apps list that uninstalls it. The uninstaller removes exactly
; the files the installer put there; the player's settings (blokkelo.ini in
; %APPDATA%\Blokkelo\blokkelo) and any screenshots stay.
;
; Silent: Blokkelo-windows-setup.exe /S [/DESKTOP] [/D=folder]; uninstall.exe /S.

; A 64-bit installer for the 64-bit game, which needs a 64-bit Windows anyway.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "${BLOKKELO_BUILD}/windows/version.nsh"
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Blokkelo"

Name "Blokkelo"
OutFile "${BLOKKELO_OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Blokkelo"
; An earlier install is found where it was put.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Blokkelo ${BLOKKELO_VERSION}"

VIProductVersion "${BLOKKELO_VERSION_4}"
VIFileVersion "${BLOKKELO_VERSION_4}"
VIAddVersionKey /LANG=0 "ProductName" "Blokkelo"
VIAddVersionKey /LANG=0 "ProductVersion" "${BLOKKELO_VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${BLOKKELO_VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Blokkelo installer"
VIAddVersionKey /LANG=0 "CompanyName" "${BLOKKELO_PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${BLOKKELO_COPYRIGHT}"
VIAddVersionKey /LANG=0 "Comments" "${BLOKKELO_SUMMARY}"

; ---- pages --------------------------------------------------------------------------------------
!define MUI_ICON "${BLOKKELO_ICON}"
!define MUI_UNICON "${BLOKKELO_ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\blokkelo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(play_now)"

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The game's own five languages; Windows' own language picks one, English otherwise.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Dutch"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "German"

LangString game_text ${LANG_ENGLISH} "The game with its pictures, music and letters, and an entry in the Start menu."
LangString game_text ${LANG_DUTCH} "Het spel met zijn plaatjes, muziek en letters, en een snelkoppeling in het menu Start."
LangString game_text ${LANG_FRENCH} "Le jeu avec ses images, sa musique et ses lettres, et une entrée dans le menu Démarrer."
LangString game_text ${LANG_SPANISH} "El juego con sus dibujos, su música y sus letras, y una entrada en el menú Inicio."
LangString game_text ${LANG_GERMAN} "Das Spiel mit seinen Bildern, seiner Musik und seinen Buchstaben und ein Eintrag im Startmenü."

LangString desktop_name ${LANG_ENGLISH} "Desktop shortcut"
LangString desktop_name ${LANG_DUTCH} "Snelkoppeling op het bureaublad"
LangString desktop_name ${LANG_FRENCH} "Raccourci sur le bureau"
LangString desktop_name ${LANG_SPANISH} "Acceso directo en el escritorio"
LangString desktop_name ${LANG_GERMAN} "Verknüpfung auf dem Desktop"

LangString desktop_text ${LANG_ENGLISH} "Puts Blokkelo on the desktop, to start it from there."
LangString desktop_text ${LANG_DUTCH} "Zet Blokkelo op het bureaublad, om het daar te starten."
LangString desktop_text ${LANG_FRENCH} "Place Blokkelo sur le bureau, pour le lancer de là."
LangString desktop_text ${LANG_SPANISH} "Pone Blokkelo en el escritorio, para abrirlo desde allí."
LangString desktop_text ${LANG_GERMAN} "Legt Blokkelo auf den Desktop, um es von dort zu starten."

LangString play_now ${LANG_ENGLISH} "Play Blokkelo now"
LangString play_now ${LANG_DUTCH} "Blokkelo nu spelen"
LangString play_now ${LANG_FRENCH} "Jouer à Blokkelo maintenant"
LangString play_now ${LANG_SPANISH} "Jugar a Blokkelo ahora"
LangString play_now ${LANG_GERMAN} "Blokkelo jetzt spielen"

LangString shortcut_comment ${LANG_ENGLISH} "Colour the squares the code tells you and find the hidden picture"
LangString shortcut_comment ${LANG_DUTCH} "Kleur de vakjes die de code noemt en ontdek het verborgen plaatje"
LangString shortcut_comment ${LANG_FRENCH} "Colorie les cases que donne le code et découvre l'image cachée"
LangString shortcut_comment ${LANG_SPANISH} "Colorea las casillas que indica el código y descubre el dibujo escondido"
LangString shortcut_comment ${LANG_GERMAN} "Male die Kästchen aus, die der Code nennt, und entdecke das versteckte Bild"

; ---- installing ---------------------------------------------------------------------------------
Section "!Blokkelo" sec_game
  SectionIn RO

  ; An earlier version is taken away first by its own uninstaller, in place and waited for, so
  ; that no file it had and this one has not is left behind. The settings stay, as always.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    ExecWait '"$0\uninstall.exe" /S _?=$0'
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}

  !include "${BLOKKELO_FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut starts the game in its own folder, as a double-click on blokkelo.exe does.
  CreateShortcut "$SMPROGRAMS\Blokkelo.lnk" "$INSTDIR\blokkelo.exe" "" \
    "$INSTDIR\blokkelo.exe" 0 SW_SHOWNORMAL "" "$(shortcut_comment)"

  ; The user's Apps list ("Installed apps", "Programs and Features").
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Blokkelo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\blokkelo.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${BLOKKELO_VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${BLOKKELO_PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Comments" "${BLOKKELO_SUMMARY}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "$(desktop_name)" sec_desktop
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\Blokkelo.lnk" "$INSTDIR\blokkelo.exe" "" \
    "$INSTDIR\blokkelo.exe" 0 SW_SHOWNORMAL "" "$(shortcut_comment)"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${sec_game} "$(game_text)"
  !insertmacro MUI_DESCRIPTION_TEXT ${sec_desktop} "$(desktop_text)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; The desktop shortcut is offered ticked when the command line asks for it (/DESKTOP), or when
; an earlier install made one: an update keeps it.
Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/DESKTOP" $1
  ${IfNot} ${Errors}
  ${OrIf} ${FileExists} "$DESKTOP\Blokkelo.lnk"
    SectionSetFlags ${sec_desktop} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

; ---- uninstalling -------------------------------------------------------------------------------
Section "Uninstall"
  Delete "$SMPROGRAMS\Blokkelo.lnk"
  Delete "$DESKTOP\Blokkelo.lnk"
  !include "${BLOKKELO_REMOVE}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: whatever else is there (screenshots) was not the installer's.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
