-- The outgoing notification queue: one row per message; the mail service outside the module
-- delivers the rows with ENVIADO 0 and marks them. TIPO "E" is an e-mail; DESTINATARIO holds
-- the addresses separated by ";". TABELA and CHAVE name the record the message is about.
CREATE TABLE ZORVA.NOTIFICACAO (
    ID_NOTIFICACAO           NUMBER(15) NOT NULL PRIMARY KEY,
    ID_PROCESSO_NOTIFICACAO  NUMBER(10),
    DATA_CRIACAO             DATE,
    USUARIO_CRIACAO          VARCHAR2(30),
    TIPO                     VARCHAR2(1),
    REMETENTE                VARCHAR2(200),
    DESTINATARIO             VARCHAR2(4000),
    ASSUNTO                  VARCHAR2(400),
    MENSAGEM                 CLOB,
    ENVIADO                  NUMBER(1),
    TABELA                   VARCHAR2(60),
    CHAVE                    VARCHAR2(100),
    CODIGO_EMPRESA           NUMBER(10)
);
