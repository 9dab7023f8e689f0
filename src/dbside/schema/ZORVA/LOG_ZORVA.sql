-- Audit trail of the screens: who did what, where and when.
CREATE TABLE ZORVA.LOG_ZORVA (
    USUARIO     VARCHAR2(30),
    DATA        DATE,
    FORM        VARCHAR2(60),
    ACTION      VARCHAR2(60),
    OBSERVACAO  VARCHAR2(4000)
);
