            // Names the members of two classes and one namespace by wildcard.
            MyRolePerms::*;
            UserPerm::*;
            velcore::own_rights::*;
