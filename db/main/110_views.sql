-- The Verba keys of enabled users with their person and organisation.
-- The PostgreSQL reader joins the tables itself; the view gives other
-- readers the same rows.
CREATE OR REPLACE VIEW dbo.VERBA_KEY_VB AS
SELECT U.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME,
       O.ORG_CODE, O.ORG_NAME, V.VERBA_KEY_ID, V.DISABLED
FROM dbo.USERS AS U
JOIN dbo.VERBA_KEY AS V ON V.USER_ID = U.USER_ID
JOIN dbo.PERSON AS P ON P.PERSON_ID = U.PERSON_ID
JOIN dbo.ORGANIZATION AS O ON O.ORG_ID = P.ORG_ID
WHERE U.DISABLED = 'n';
