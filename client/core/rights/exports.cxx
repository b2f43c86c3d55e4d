            MyRolePerms::*;
            UserPerm::*;
