-- The processes that send notifications (1 receivables, 2 purchases, ...) and the address each
-- one sends from unless the user picks another.
CREATE TABLE ZORVA.PROCESSO_NOTIFICACAO (
    ID_PROCESSO_NOTIFICACAO  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                VARCHAR2(100),
    REMETENTE_DEFAULT        VARCHAR2(200)
);
