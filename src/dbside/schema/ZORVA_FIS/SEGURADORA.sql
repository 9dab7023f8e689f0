CREATE TABLE ZORVA_FIS.SEGURADORA (
    ID_SEGURADORA  NUMBER(10) NOT NULL PRIMARY KEY,
    NOME           VARCHAR2(100),
    CNPJ           VARCHAR2(18),
    -- The endorsement web service: 1 when the insurer endorses through it, the carrier's code
    -- there and the service's login.
    UTILIZA_WEB_SERVICE  NUMBER(1),
    CODIGO_ATM           VARCHAR2(20),
    USUARIO_WEB_SERVICE  VARCHAR2(60),
    SENHA_WEB_SERVICE    VARCHAR2(60),
    -- 1: endorsement cancellations left pending are sent again for CT-es issued within the last
    -- NUMERO_DIA_ENVIO days.
    BO_ENVIAR_AVERBACAO_PENDENTE NUMBER(1),
    NUMERO_DIA_ENVIO     NUMBER(4)
);
