            // Name patterns: everything in three scopes, and names beginning with FindNextTabPane.
            Tooltip::*;
            CLockSplash::*;
            WinApiHelper::*;
            FindNextTabPane*;
