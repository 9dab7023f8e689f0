-- Stock subjects and messages of a notification process.
CREATE TABLE ZORVA.AUTO_TEXTO (
    ID_AUTO_TEXTO            NUMBER(10) NOT NULL PRIMARY KEY,
    ID_PROCESSO_NOTIFICACAO  NUMBER(10),
    ASSUNTO                  VARCHAR2(400),
    MENSAGEM                 CLOB
);
