@echo off
rem Started by app-temp.exe in a folder of its own, gone once it ends.
if exist readme.txt echo setup: readme.txt is here
echo setup: done
