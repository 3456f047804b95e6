#pragma once
// The single-instance guard. The first copy of the program holds a lock and
// listens on a local socket, both named from its main window's caption, in
// a folder that is the user's alone; a later copy finds the lock taken,
// asks the first one over the socket to bring its window to the front, and
// stops. Where no such folder can be had, the program starts without a
// guard.
#include <QString>

class QWidget;

// Runs the guard for the window with this caption. False: no other instance
// runs, and from now on a later copy brings `janela` to the front. True:
// another instance runs (it has been asked to come forward); the caller stops
// at once.
bool OutraInstanciaAtiva(const QString& titulo, QWidget* janela);

// The guard the main window runs when it is created; the tests replace it so
// that windows created inside a test program do not meet each other.
using TGuardaInstancia = bool (*)(const QString& titulo, QWidget* janela);
extern TGuardaInstancia GuardaInstancia;

// The path of the socket for a caption, the lock being the same with ".lock"
// (in the user's own folder); empty when there is no folder of his own.
QString CaminhoInstancia(const QString& titulo);
