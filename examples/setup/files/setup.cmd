@echo off
rem Started by app-setup.exe in its folder once every file is in place.
echo setup: in %CD% with [%*]
if "%~1"=="/fail" exit /b 3
echo setup: done
