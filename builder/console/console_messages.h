// The console's messages: each is printed as soon as it is recorded, and
// counted, so that a scripted build can tell whether its file read cleanly.
#pragma once

/// Records a message in `reporter` and prints it at once.
void report(const char* text, const char* subject = nullptr);
/// report() for a word whose value or text is missing: the message is about
/// the token before the current one, which aboutPreviousToken tells meanwhile.
void reportAboutPrevious(const char* text);
extern bool aboutPreviousToken;
/// Prints the message pending in `reporter` and counts it in messagesShown.
void showAndCount();
/// How many messages the console has printed; a scripted build that printed
/// any while reading its file does not build.
extern unsigned messagesShown;
